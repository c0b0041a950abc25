#pragma once

#include <QString>
#include <QtGlobal>

namespace quillora::testsupport {

// The offscreen platform has neither window masks nor raise(); its notes about
// them are dropped, every other message goes on to the handler before.
inline void quietOffscreen()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        previous(type, context, message);
    });
}

}  // namespace quillora::testsupport
