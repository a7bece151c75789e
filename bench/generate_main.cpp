/*
 * Command-line front end that takes a preset and one output path, passes them to generateShop()
 * and prints how long each phase took. The exit code is 0 on success, 1 when generation throws or
 * the number of paths is wrong, and 2 for an unknown preset.
 */
#include "shop_generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Writes a large generated shop into a new database file."_s);
    parser.addHelpOption();
    parser.addOption({u"preset"_s,
                      u"large (default: 20,000 products, three years), small (one tenth), "
                      u"minimarket (100,000 products) or decade (ten years of sales)."_s,
                      u"preset"_s, u"large"_s});
    parser.addPositionalArgument(u"file"_s, u"The database file to create."_s);
    parser.process(app);
    // showHelp() ends the process, so at(0) further down is reached only with exactly one path.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    // An unknown name gives an empty result, which has to be ruled out before *size is read.
    const auto size = warmika::bench::ShopSize::preset(parser.value(u"preset"_s));
    if (!size) {
        std::fprintf(stderr, "unknown preset %s (one of %s)\n",
                     qPrintable(parser.value(u"preset"_s)),
                     qPrintable(warmika::bench::ShopSize::presetNames().join(u", "_s)));
        return 2;
    }
    try {
        const auto times = warmika::bench::generateShop(parser.positionalArguments().at(0), *size);
        std::printf("rows written in %.1f s, speed indexes built in %.1f s, stock balances and "
                    "search index in %.1f s\n",
                    times.rows, times.speedIndexes, times.derivedData);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
