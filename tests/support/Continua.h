#pragma once

// "Nothing happens" checks: a count that must not grow, a page that must
// stay, a request that must not be sent. What must not happen has no event
// to wait for, so the check gives it a bounded moment of the event loop to
// show itself and looks all along.

#include <QTest>
#include <chrono>

namespace telvio::testes {

// Long enough for what is already on its way to land (queued calls, replies
// over loopback, the real timers of a zero wait), short enough that a case
// spends little on it. It is no timing rule: those run on the manual clock,
// and a check that times something real names its own, longer moment.
inline constexpr std::chrono::milliseconds umMomento{100};

// Whether `condicao` holds now and at every look while events are processed
// for `momento`; it stops at the first look where it does not.
template <typename Condicao>
[[nodiscard]] bool continua(Condicao&& condicao, std::chrono::milliseconds momento = umMomento)
{
    return !QTest::qWaitFor([&] { return !condicao(); }, int(momento.count()));
}

} // namespace telvio::testes

// QCOMPARE over that moment: waits while `atual` stays equal to `esperado`
// and then compares, so a change is reported with both values.
#define TELVIO_CONTINUA_IGUAL(atual, esperado)                                                                \
    do {                                                                                                      \
        (void)::telvio::testes::continua([&] { return (atual) == (esperado); });                           \
        QCOMPARE(atual, esperado);                                                                            \
    } while (false)
