/* A sound card's mixer for tests only: an ALSA control plugin with a fixed Master, PCM,
 * Line, CD, Mic and Capture topology whose values live in a shared state file. The
 * recording source is chosen by a "Capture Source" list (the sources' capture switches
 * are then exclusive), or, with capture "switches", by a plain capture switch on each
 * source, any number of them on at once. With master "no" the card has no Master
 * element; with headphone "yes" it has a Headphone element, which mixers list before
 * PCM, so that the wave line is not the first source. Every process that opens it (the
 * program under test, amixer) reads and writes that file, and each one watches it with
 * inotify, so a change made by one process reaches the others as control events, as a
 * real card's would. Removing the file makes the card
 * vanish: its descriptor reports an error and every access fails with -ENODEV. A file
 * "<state>.stuck" breaks its descriptor instead: it stays readable and yields nothing.
 *
 *   ctl_type.tunora_test { lib "/path/to/libasound_module_ctl_tunora_test.so" }
 *   ctl.tunora { type tunora_test state "/path/to/state" }
 */
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#define MAX_CHANNELS 2

enum capture_select { SELECT_ANY, SELECT_BY_LIST, SELECT_BY_SWITCHES };

struct element {
	const char *name;
	int type;            /* SND_CTL_ELEM_TYPE_* */
	unsigned int count;  /* channels */
	long min, max;       /* integers; items of an enumeration: max + 1 */
	long initial;
	enum capture_select select; /* the way of choosing the recording source it belongs to */
};

static const char *const capture_sources[] = { "Mic", "CD", "Line" };

/* The ranges differ on purpose: scaling must follow each element's own range. */
static const struct element elements[] = {
	{ "Master Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 31, 20, SELECT_ANY },
	{ "Master Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 1, SELECT_ANY },
	{ "Headphone Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 63, 30, SELECT_ANY },
	{ "Headphone Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 1, SELECT_ANY },
	{ "PCM Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 255, 200, SELECT_ANY },
	{ "PCM Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 1, SELECT_ANY },
	{ "Line Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 5, 36, 20, SELECT_ANY },
	{ "Line Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 1, SELECT_ANY },
	{ "Line Capture Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 15, 8, SELECT_ANY },
	{ "CD Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 31, 10, SELECT_ANY },
	{ "CD Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 0, SELECT_ANY },
	{ "CD Capture Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 15, 8, SELECT_ANY },
	{ "Mic Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 1, 0, 31, 0, SELECT_ANY },
	{ "Mic Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 0, 1, 0, SELECT_ANY },
	{ "Mic Capture Volume", SND_CTL_ELEM_TYPE_INTEGER, 1, 0, 15, 8, SELECT_ANY },
	{ "Capture Source", SND_CTL_ELEM_TYPE_ENUMERATED, 1, 0, 2, 0, SELECT_BY_LIST },
	{ "Capture Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 63, 40, SELECT_ANY },
	{ "Capture Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 1, SELECT_ANY },
	{ "Mic Capture Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 1, 0, 1, 1, SELECT_BY_SWITCHES },
	{ "CD Capture Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 0, SELECT_BY_SWITCHES },
	{ "Line Capture Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, 0, SELECT_BY_SWITCHES },
};

#define ELEMENTS (sizeof(elements) / sizeof(elements[0]))

typedef long values_t[ELEMENTS][MAX_CHANNELS];

struct card {
	snd_ctl_ext_t ext;
	enum capture_select select;
	int master;           /* the Master element is there */
	int headphone;        /* the Headphone element is there */
	char *path;
	char *stuck_path;
	int watch_fd;
	values_t seen;        /* what this handle last reported */
	unsigned int pending; /* elements with an event still to be read */
	int gone;
};

static void initial_values(values_t v)
{
	for (unsigned int i = 0; i < ELEMENTS; i++)
		for (unsigned int c = 0; c < MAX_CHANNELS; c++)
			v[i][c] = elements[i].initial;
}

static int parse(FILE *f, values_t v)
{
	for (unsigned int i = 0; i < ELEMENTS; i++)
		for (unsigned int c = 0; c < MAX_CHANNELS; c++)
			if (fscanf(f, "%ld", &v[i][c]) != 1)
				return -EIO;
	return 0;
}

/* Reads the state under a shared lock. A missing file is a card that went away. */
static int load(struct card *card, values_t v)
{
	int fd = open(card->path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return errno == ENOENT ? -ENODEV : -errno;
	FILE *f = fdopen(fd, "r");
	if (!f) {
		close(fd);
		return -EIO;
	}
	flock(fd, LOCK_SH);
	int err = parse(f, v);
	fclose(f);
	return err;
}

static int store_locked(int fd, values_t v)
{
	char text[ELEMENTS * MAX_CHANNELS * 24];
	size_t length = 0;
	for (unsigned int i = 0; i < ELEMENTS; i++)
		length += (size_t)snprintf(text + length, sizeof(text) - length, "%ld %ld\n", v[i][0], v[i][1]);
	if (ftruncate(fd, 0) < 0 || pwrite(fd, text, length, 0) != (ssize_t)length)
		return -EIO;
	return 0;
}

/* Changes one element under an exclusive lock; returns 1 when a value changed. */
static int update(struct card *card, unsigned int index, const long *values)
{
	int fd = open(card->path, O_RDWR | O_CLOEXEC);
	if (fd < 0)
		return errno == ENOENT ? -ENODEV : -errno;
	flock(fd, LOCK_EX);
	values_t v;
	FILE *f = fdopen(dup(fd), "r");
	int err = f ? parse(f, v) : -EIO;
	if (f)
		fclose(f);
	int changed = 0;
	if (err == 0) {
		for (unsigned int c = 0; c < elements[index].count; c++) {
			long value = values[c];
			if (value < elements[index].min || value > elements[index].max) {
				err = -EINVAL;
				break;
			}
			if (v[index][c] != value) {
				v[index][c] = value;
				changed = 1;
			}
		}
	}
	if (err == 0 && changed)
		err = store_locked(fd, v);
	close(fd); /* the close after writing is what the other processes see */
	return err < 0 ? err : changed;
}

/* The state file holds every element; a card shows those of its way of choosing the
 * recording source. Keys are indices into elements[]. */
static int shown(const struct card *card, unsigned int i)
{
	if (!card->master && strncmp(elements[i].name, "Master ", 7) == 0)
		return 0;
	if (!card->headphone && strncmp(elements[i].name, "Headphone ", 10) == 0)
		return 0;
	return elements[i].select == SELECT_ANY || elements[i].select == card->select;
}

/* Elements are numbered from 1 in the order the card lists them. */
static unsigned int numid(const struct card *card, unsigned int index)
{
	unsigned int n = 0;
	for (unsigned int i = 0; i <= index; i++)
		n += (unsigned int)shown(card, i);
	return n;
}

/* Takes in what the watch saw: events for every element whose values differ from
 * those this handle reported last. */
static void refresh(struct card *card)
{
	if (access(card->stuck_path, F_OK) == 0)
		return;
	char buffer[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
	int seen_any = 0;
	ssize_t n;
	while ((n = read(card->watch_fd, buffer, sizeof(buffer))) > 0) {
		for (char *p = buffer; p < buffer + n;) {
			const struct inotify_event *e = (const struct inotify_event *)p;
			if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
				card->gone = 1;
			p += sizeof(*e) + e->len;
		}
		seen_any = 1;
	}
	if (!seen_any || card->gone)
		return;
	values_t now;
	if (load(card, now) < 0) {
		card->gone = 1;
		return;
	}
	for (unsigned int i = 0; i < ELEMENTS; i++)
		for (unsigned int c = 0; c < elements[i].count; c++)
			if (now[i][c] != card->seen[i][c]) {
				if (shown(card, i))
					card->pending |= 1u << i;
				card->seen[i][c] = now[i][c];
			}
}

static void card_close(snd_ctl_ext_t *ext)
{
	struct card *card = ext->private_data;
	if (card->watch_fd >= 0)
		close(card->watch_fd);
	free(card->path);
	free(card->stuck_path);
	free(card);
}

static int elem_count(snd_ctl_ext_t *ext)
{
	int n = 0;
	for (unsigned int i = 0; i < ELEMENTS; i++)
		n += shown(ext->private_data, i);
	return n;
}

static int elem_list(snd_ctl_ext_t *ext, unsigned int offset, snd_ctl_elem_id_t *id)
{
	for (unsigned int i = 0; i < ELEMENTS; i++) {
		if (!shown(ext->private_data, i))
			continue;
		if (offset-- == 0) {
			snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
			snd_ctl_elem_id_set_name(id, elements[i].name);
			return 0;
		}
	}
	return -EINVAL;
}

static snd_ctl_ext_key_t find_elem(snd_ctl_ext_t *ext, const snd_ctl_elem_id_t *id)
{
	const char *name = snd_ctl_elem_id_get_name(id);
	for (unsigned int i = 0; i < ELEMENTS; i++)
		if (shown(ext->private_data, i) && strcmp(name, elements[i].name) == 0
		    && snd_ctl_elem_id_get_index(id) == 0)
			return i;
	return SND_CTL_EXT_KEY_NOT_FOUND;
}

static int get_attribute(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, int *type, unsigned int *acc,
			 unsigned int *count)
{
	(void)ext;
	if (key >= ELEMENTS)
		return -EINVAL;
	*type = elements[key].type;
	*acc = SND_CTL_EXT_ACCESS_READWRITE;
	*count = elements[key].count;
	return 0;
}

static int get_integer_info(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *imin, long *imax,
			    long *istep)
{
	(void)ext;
	if (key >= ELEMENTS)
		return -EINVAL;
	*imin = elements[key].min;
	*imax = elements[key].max;
	*istep = 1;
	return 0;
}

static int get_enumerated_info(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, unsigned int *items)
{
	(void)ext;
	if (key >= ELEMENTS || elements[key].type != SND_CTL_ELEM_TYPE_ENUMERATED)
		return -EINVAL;
	*items = (unsigned int)elements[key].max + 1;
	return 0;
}

static int get_enumerated_name(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, unsigned int item, char *name,
			       size_t name_max_len)
{
	(void)ext;
	if (key >= ELEMENTS || elements[key].type != SND_CTL_ELEM_TYPE_ENUMERATED || item > 2)
		return -EINVAL;
	snprintf(name, name_max_len, "%s", capture_sources[item]);
	return 0;
}

static int read_values(struct card *card, snd_ctl_ext_key_t key, long *out)
{
	if (key >= ELEMENTS)
		return -EINVAL;
	if (card->gone)
		return -ENODEV;
	values_t v;
	int err = load(card, v);
	if (err < 0)
		return err;
	for (unsigned int c = 0; c < elements[key].count; c++)
		out[c] = v[key][c];
	return 0;
}

static int read_integer(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value)
{
	return read_values(ext->private_data, key, value);
}

static int read_enumerated(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, unsigned int *items)
{
	long v[MAX_CHANNELS];
	int err = read_values(ext->private_data, key, v);
	if (err == 0)
		for (unsigned int c = 0; c < elements[key].count; c++)
			items[c] = (unsigned int)v[c];
	return err;
}

static int write_integer(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value)
{
	struct card *card = ext->private_data;
	if (key >= ELEMENTS)
		return -EINVAL;
	if (card->gone)
		return -ENODEV;
	int changed = update(card, (unsigned int)key, value);
	/* Like a real card, the change is an event for the writer too: its value must not
	 * be taken for old news when another process sets the old value back before this
	 * handle reads its events. */
	if (changed > 0) {
		for (unsigned int c = 0; c < elements[key].count; c++)
			card->seen[key][c] = value[c];
		card->pending |= 1u << key;
	}
	return changed;
}

static int write_enumerated(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, unsigned int *items)
{
	long v[MAX_CHANNELS] = { 0, 0 };
	if (key >= ELEMENTS)
		return -EINVAL;
	for (unsigned int c = 0; c < elements[key].count; c++)
		v[c] = (long)items[c];
	return write_integer(ext, key, v);
}

static void subscribe_events(snd_ctl_ext_t *ext, int subscribe)
{
	(void)ext;
	(void)subscribe;
}

static int read_event(snd_ctl_ext_t *ext, snd_ctl_elem_id_t *id, unsigned int *event_mask)
{
	struct card *card = ext->private_data;
	if (!card->pending)
		refresh(card);
	if (card->gone)
		return -ENODEV;
	if (!card->pending)
		return -EAGAIN;
	unsigned int i = (unsigned int)__builtin_ctz(card->pending);
	card->pending &= ~(1u << i);
	snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
	snd_ctl_elem_id_set_name(id, elements[i].name);
	snd_ctl_elem_id_set_numid(id, numid(card, i));
	*event_mask = SND_CTL_EVENT_MASK_VALUE;
	return 1;
}

static int poll_revents(snd_ctl_ext_t *ext, struct pollfd *pfds, unsigned int nfds, unsigned short *revents)
{
	struct card *card = ext->private_data;
	if (nfds >= 1 && (pfds[0].revents & POLLIN))
		refresh(card);
	if (card->gone)
		*revents = POLLERR | POLLHUP;
	else
		*revents = card->pending ? POLLIN : 0;
	return 0;
}

static const snd_ctl_ext_callback_t callbacks = {
	.close = card_close,
	.elem_count = elem_count,
	.elem_list = elem_list,
	.find_elem = find_elem,
	.get_attribute = get_attribute,
	.get_integer_info = get_integer_info,
	.get_enumerated_info = get_enumerated_info,
	.get_enumerated_name = get_enumerated_name,
	.read_integer = read_integer,
	.read_enumerated = read_enumerated,
	.write_integer = write_integer,
	.write_enumerated = write_enumerated,
	.subscribe_events = subscribe_events,
	.read_event = read_event,
	.poll_revents = poll_revents,
};

/* Creates the state file with the initial values unless another process has. */
static int create_state(const char *path)
{
	int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0)
		return errno == EEXIST ? 0 : -errno;
	flock(fd, LOCK_EX);
	values_t v;
	initial_values(v);
	int err = store_locked(fd, v);
	close(fd);
	return err;
}

SND_CTL_PLUGIN_DEFINE_FUNC(tunora_test)
{
	(void)root;
	snd_config_iterator_t i, next;
	const char *path = NULL;
	enum capture_select select = SELECT_BY_LIST;
	int master = 1;
	int headphone = 0;
	snd_config_for_each(i, next, conf) {
		snd_config_t *n = snd_config_iterator_entry(i);
		const char *id;
		if (snd_config_get_id(n, &id) < 0)
			continue;
		if (strcmp(id, "comment") == 0 || strcmp(id, "type") == 0 || strcmp(id, "hint") == 0)
			continue;
		if (strcmp(id, "state") == 0) {
			if (snd_config_get_string(n, &path) < 0)
				return -EINVAL;
			continue;
		}
		if (strcmp(id, "master") == 0) {
			if ((master = snd_config_get_bool(n)) < 0)
				return -EINVAL;
			continue;
		}
		if (strcmp(id, "headphone") == 0) {
			if ((headphone = snd_config_get_bool(n)) < 0)
				return -EINVAL;
			continue;
		}
		if (strcmp(id, "capture") == 0) {
			const char *value;
			if (snd_config_get_string(n, &value) < 0)
				return -EINVAL;
			if (strcmp(value, "list") == 0)
				select = SELECT_BY_LIST;
			else if (strcmp(value, "switches") == 0)
				select = SELECT_BY_SWITCHES;
			else {
				SNDERR("capture is \"list\" or \"switches\", not %s", value);
				return -EINVAL;
			}
			continue;
		}
		SNDERR("Unknown field %s", id);
		return -EINVAL;
	}
	if (!path) {
		SNDERR("No state file given");
		return -EINVAL;
	}

	int err = create_state(path);
	if (err < 0)
		return err;
	struct card *card = calloc(1, sizeof(*card));
	if (!card)
		return -ENOMEM;
	card->select = select;
	card->master = master;
	card->headphone = headphone;
	card->path = strdup(path);
	card->stuck_path = malloc(strlen(path) + sizeof(".stuck"));
	if (card->stuck_path)
		sprintf(card->stuck_path, "%s.stuck", path);
	/* IN_ATTRIB: an unlink changes the link count before the inode goes. */
	card->watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if (!card->path || !card->stuck_path || card->watch_fd < 0
	    || inotify_add_watch(card->watch_fd, path, IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB) < 0) {
		err = errno ? -errno : -ENOMEM;
		goto fail;
	}
	err = load(card, card->seen);
	if (err < 0)
		goto fail;

	card->ext.version = SND_CTL_EXT_VERSION;
	card->ext.card_idx = 0;
	snprintf(card->ext.id, sizeof(card->ext.id), "TunoraTest");
	snprintf(card->ext.driver, sizeof(card->ext.driver), "tunora_test");
	snprintf(card->ext.name, sizeof(card->ext.name), "Tunora Test Card");
	snprintf(card->ext.longname, sizeof(card->ext.longname), "Tunora Test Card for the mixer tests");
	snprintf(card->ext.mixername, sizeof(card->ext.mixername), "Tunora Test Mixer (220)");
	card->ext.poll_fd = card->watch_fd;
	card->ext.callback = &callbacks;
	card->ext.private_data = card;
	err = snd_ctl_ext_create(&card->ext, name, mode);
	if (err < 0)
		goto fail;
	*handlep = card->ext.handle;
	return 0;

fail:
	if (card->watch_fd >= 0)
		close(card->watch_fd);
	free(card->path);
	free(card->stuck_path);
	free(card);
	return err;
}

SND_CTL_PLUGIN_SYMBOL(tunora_test);
