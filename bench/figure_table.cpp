/*
 * Gathers timing samples per named case and prints their medians beside the targets. A case has to
 * be declared before samples are added, because add() looks it up by name and throws when it is
 * absent. Samples stay in seconds until print() converts them through medianMs(), and rows come
 * out in the order of declaration.
 */
#include "figure_table.h"

#include <algorithm>
#include <stdexcept>

namespace warmika::bench {

// Takes the samples by value because sorting reorders them; the caller's vector keeps its order.
double medianMs(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0.0;
    std::sort(seconds.begin(), seconds.end());
    const size_t mid = seconds.size() / 2;
    // An even count averages the two middle samples: 0.001, 0.002, 0.004 and 0.010 s give 0.003 s,
    // returned as 3 ms.
    const double median =
        seconds.size() % 2 ? seconds[mid] : (seconds[mid - 1] + seconds[mid]) / 2.0;
    return median * 1000.0;
}

void FigureTable::declare(const std::string &name, Target target)
{
    if (find(name))
        throw std::logic_error("case declared twice: " + name);
    m_cases.push_back({name, target, {}, {}});
}

// The pointer leads into m_cases, so a later declare() may invalidate it; use it at once and don't
// store it.
FigureTable::Case *FigureTable::find(const std::string &name)
{
    for (Case &c : m_cases) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

void FigureTable::add(const std::string &name, Side side, double seconds)
{
    Case *c = find(name);
    if (!c)
        throw std::logic_error("undeclared case: " + name);
    (side == Side::Ours ? c->ours : c->bare).push_back(seconds);
}

int FigureTable::print(std::FILE *out) const
{
    int missed = 0;
    std::fprintf(out, "\n%-28s %6s %11s %11s %7s  %-22s %s\n", "case", "runs", "ours ms", "bare ms",
                 "ratio", "target", "met");
    for (const Case &c : m_cases) {
        if (c.ours.empty() && c.bare.empty())
            continue;
        const double ours = medianMs(c.ours);
        const double bare = medianMs(c.bare);
        // A bare median of zero would make the division meaningless, so the ratio column then
        // shows "-".
        const bool both = !c.ours.empty() && !c.bare.empty() && bare > 0.0;
        const double ratio = both ? ours / bare : 0.0;

        std::string target;
        bool met = true;
        if (c.target.underMs) {
            char text[32];
            std::snprintf(text, sizeof text, "< %g ms", *c.target.underMs);
            target += text;
            if (!c.ours.empty())
                met = met && ours < *c.target.underMs;
        }
        if (c.target.maxRatio) {
            char text[32];
            std::snprintf(text, sizeof text, "%s<= %gx", target.empty() ? "" : ", ",
                          *c.target.maxRatio);
            target += text;
            if (both)
                met = met && ratio <= *c.target.maxRatio;
        }
        // A case without samples of its own side is shown with "-" and never counted as missed.
        const bool judged = (c.target.underMs || c.target.maxRatio) && !c.ours.empty();
        if (judged && !met)
            ++missed;

        char ratioText[16] = "-";
        if (both)
            std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
        std::fprintf(out, "%-28s %6zu %11.3f %11.3f %7s  %-22s %s\n", c.name.c_str(),
                     std::max(c.ours.size(), c.bare.size()), ours, bare, ratioText, target.c_str(),
                     judged ? (met ? "yes" : "NO") : "-");
    }
    return missed;
}

} // namespace warmika::bench
