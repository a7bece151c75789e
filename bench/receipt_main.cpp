// The receipt's line wrapping for the printer, on texts far longer than any
// receipt holds: the time must grow with the text's length, not with its
// square. A receipt's own texts are held to their limits (TextLimits), so a
// shop never prints such a text; the wrapping is measured on them anyway, as
// a file from outside (an old backup, a catalog) once could hold one.

#include "core/escpos_builder.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

using namespace warmika;

namespace {

// Words of two to nine letters, as a product name of the size asked.
QByteArray words(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    for (int n = 0; text.size() < size; ++n) {
        text.append(QByteArray(2 + n % 8, char('a' + n % 26)));
        text.append(' ');
    }
    text.truncate(size);
    return text;
}

void wrapWords(benchmark::State &state)
{
    const QByteArray text = words(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EscPosBuilder::wrap(text, EscPosBuilder::kColumns58));
    state.SetBytesProcessed(state.iterations() * text.size());
}

// One word as long as the text: every row is cut, none breaks at a space.
void wrapOneWord(benchmark::State &state)
{
    const QByteArray text(state.range(0), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(EscPosBuilder::wrap(text, EscPosBuilder::kColumns58));
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(wrapWords)
    ->Arg(160 * 1024)
    ->Arg(1600 * 1024)
    ->Arg(10 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wrapOneWord)
    ->Arg(160 * 1024)
    ->Arg(1600 * 1024)
    ->Arg(10 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
