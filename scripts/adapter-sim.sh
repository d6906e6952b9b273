# Sourced by scripts/run and scripts/setup: the adapter simulator as COM2, so that the
# programs can be tried without the hardware.
#
# start_adapter_sim BIN WORK: unless the user names a port of their own (any of
# TUNORA_COM1..TUNORA_COM4), starts BIN/radio-adapter-sim on a pseudo-terminal linked at
# WORK/com2 and exports TUNORA_COM2 for it; every port still unnamed then points at a path
# that does not exist. stop_adapter_sim ends the simulator by its process id.

sim_pid=

start_adapter_sim() {
  local bin=$1 work=$2 named_port= n var
  for n in 1 2 3 4; do
    var=TUNORA_COM$n
    if [ -n "${!var:-}" ]; then named_port=yes; fi
  done
  if [ -z "$named_port" ]; then
    # The fresh start tunes the band's lowest channel, 87.00 MHz; the other stations are
    # there for the scan buttons and the presets.
    "$bin/radio-adapter-sim" --stereo 87.0,94.6,100.6,104.4 --mono 91.2 \
      --link "$work/com2" >"$work/sim.out" 2>"$work/sim.log" &
    sim_pid=$!
    for _ in $(seq 50); do [ -e "$work/com2" ] && break; sleep 0.1; done
    if [ ! -e "$work/com2" ]; then
      echo "$(basename "$0"): the adapter simulator did not start:" >&2
      cat "$work/sim.log" >&2
      return 1
    fi
    export TUNORA_COM2="$work/com2"
  fi
  for n in 1 2 3 4; do
    var=TUNORA_COM$n
    if [ -z "${!var:-}" ]; then export "$var=$work/no-com$n"; fi
  done
}

stop_adapter_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
  fi
}
