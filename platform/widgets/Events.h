#pragma once

#include "platform/widgets/Application.h"
#include "platform/widgets/Controls.h"

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <tuple>
#include <utility>

namespace EventsDetail {
// Calls Handler of Receiver with the arguments of Given that Taken names.
template <class TReceiver, class THandler, class TGiven, std::size_t... Taken>
void CallWith(TReceiver *Receiver, THandler Handler, const TGiven &Given,
              std::index_sequence<Taken...>)
{
    (Receiver->*Handler)(std::get<Taken>(Given)...);
}
} // namespace EventsDetail

// Binds an event handler to what fires it: from then on Event of Sender runs Handler of
// Receiver inside the application's guard (TApplication::Guard), so an exception that ends the
// handler is reported by the form Sender is on and stops there, inside the function the toolkit
// called: it never unwinds through the toolkit's signals. Both are named by member pointer, so a
// handler renamed or given other arguments fails to compile.
//
// Event is a signal of Sender's class or a base of it. Handler takes the first of the signal's
// arguments, in order: all of them (OnClick's sender), or none (an action's checked state).
// A Sender that is on no form names the control its errors are reported as coming from
// (ReportedAs), so that its form handles them as that control's.
template <class TSender, class TSignalClass, class... TSignalArgs, class TReceiver,
          class... THandlerArgs>
QMetaObject::Connection Bind(TSender *Sender, void (TSignalClass::*Event)(TSignalArgs...),
                             TReceiver *Receiver, void (TReceiver::*Handler)(THandlerArgs...),
                             QObject *ReportedAs = nullptr)
{
    static_assert(sizeof...(THandlerArgs) <= sizeof...(TSignalArgs),
                  "a handler takes no more than the event gives");
    QObject *const From = ReportedAs ? ReportedAs : Sender;
    return QObject::connect(Sender, Event, Receiver, [=](TSignalArgs... Given) {
        const auto All = std::forward_as_tuple(Given...);
        const auto Taken = std::make_index_sequence<sizeof...(THandlerArgs)>();
        Application->Guard(From, [&] { EventsDetail::CallWith(Receiver, Handler, All, Taken); });
    });
}

// The same for an edit field's key filter, which the field runs inside the guard itself for each
// character (TEdit::OnKeyPress).
template <class TReceiver>
void Bind(TEdit *Sender, TKeyPressEvent TEdit::*Event, TReceiver *Receiver,
          void (TReceiver::*Handler)(TObject *Sender, char16_t &Key))
{
    Sender->*Event = [Receiver, Handler](TObject *From, char16_t &Key) {
        (Receiver->*Handler)(From, Key);
    };
}

// Runs Handler of Receiver on Given once the event loop runs again (unless Receiver has gone by
// then), inside the guard as a bound handler is, Receiver being the sender.
template <class TReceiver, class TArg>
void RunLater(TReceiver *Receiver, void (TReceiver::*Handler)(const TArg &), TArg Given)
{
    QTimer::singleShot(0, Receiver, [Receiver, Handler, Given = std::move(Given)] {
        Application->Guard(Receiver, [&] { (Receiver->*Handler)(Given); });
    });
}
