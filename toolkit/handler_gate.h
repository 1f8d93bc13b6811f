#pragma once
// Connects controls' signals to a window's handlers, each run inside the error
// box guard. Controls still signal while their window is being destroyed;
// once the window closes the gate, no handler of it or of its views runs.

#include "toolkit/message_box.h"

#include <QObject>
#include <QWidget>

#include <memory>
#include <type_traits>

class HandlerGate {
public:
    // Copies share one gate: a window hands it to its views.
    void close() { *open_ = false; }

    // The handler takes the signal's arguments, or none. The error box shows
    // over owner's window.
    template <typename Sender, typename Signal, typename Handler>
    void bind(QWidget* owner, Sender* sender, Signal signal, Handler handler) const
    {
        QObject::connect(sender, signal, owner, [owner, open = open_, handler](auto... args) {
            if (!*open)
                return;
            guarded(owner->window(), [&] {
                if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                    handler(args...);
                else
                    handler();
            });
        });
    }

private:
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};
