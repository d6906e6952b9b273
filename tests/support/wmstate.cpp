/*
 * Learns the state of windows by running xprop and xwininfo on the given X server and picking the
 * answers out of their text. Property queries go through property(), and ids through windowIds(),
 * which gives decimal strings that can be compared or passed to another query. A property that is
 * not set yields an empty result or false, except in MotifFunctions, where it means kMotifAll.
 */
#include "wmstate.h"

#include "xserver.h"

#include <QRegularExpression>

namespace {

QString run(const XServer& x, const QString& program, const QStringList& arguments)
{
    QString output;
    x.runTool(program, arguments, &output);
    return output;
}

QString property(const XServer& x, const QString& window, const QString& name)
{
    // An empty window id selects the root window, where the window manager publishes its client
    // list.
    const QStringList target = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                                : QStringList{QStringLiteral("-id"), window};
    return run(x, QStringLiteral("xprop"), target + QStringList{name});
}

// The hexadecimal window ids of an xprop answer, in decimal.
QStringList windowIds(const QString& answer)
{
    QStringList ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // For example "window id # 0x1400003" gives "20971523".
    for (const auto& match : hex.globalMatch(answer))
        ids += QString::number(match.captured().toULongLong(nullptr, 16));
    return ids;
}

} // namespace

QStringList AllowedActions(const XServer& x, const QString& window)
{
    const QString answer = property(x, window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    QStringList actions;
    // The property's own name, which xprop echoes, does not match; _NET_WM_ACTION_MAXIMIZE_HORZ
    // gives MAXIMIZE_HORZ.
    static const QRegularExpression action(QStringLiteral("_NET_WM_ACTION_([A-Z_]+)"));
    for (const auto& match : action.globalMatch(answer))
        actions += match.captured(1);
    return actions;
}

bool IsViewable(const XServer& x, const QString& window)
{
    return run(x, QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).contains(QLatin1String("IsViewable"));
}

QStringList StackingOrder(const XServer& x)
{
    // Bottom window first, as the property lists them.
    return windowIds(property(x, QString(), QStringLiteral("_NET_CLIENT_LIST_STACKING")));
}

unsigned MotifFunctions(const XServer& x, const QString& window)
{
    // flags, functions, decorations, input mode, status; flag 1: the functions are given.
    const QString answer = property(x, window, QStringLiteral("_MOTIF_WM_HINTS"));
    const QStringList fields = answer.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // An answer without "=" leaves no fields. "= 0x3, 0x2c, 0x0, 0x0, 0x0" has flag 1 set and
    // returns 0x2c; base 0 accepts the 0x prefix.
    if (fields.size() < 2 || !(fields.at(0).trimmed().toUInt(nullptr, 0) & 1u))
        return kMotifAll;
    return fields.at(1).trimmed().toUInt(nullptr, 0);
}

QString TransientFor(const XServer& x, const QString& window)
{
    const QStringList ids = windowIds(property(x, window, QStringLiteral("WM_TRANSIENT_FOR")));
    return ids.isEmpty() ? QString() : ids.first();
}

bool IsDialog(const XServer& x, const QString& window)
{
    // A window may list several types; a dialog type at any position counts.
    return property(x, window, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG"));
}
