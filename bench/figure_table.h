#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace warmika::bench {

// The medians of one run, each case as the program does it ("ours") beside the
// same statements run bare on a plain connection, with the target it must meet.
class FigureTable
{
public:
    enum class Side { Ours, Bare };

    struct Target
    {
        // The program's time must stay under this many milliseconds.
        std::optional<double> underMs{};
        // ours / bare must stay at or under this.
        std::optional<double> maxRatio{};
    };

    void declare(const std::string &name, Target target);
    void add(const std::string &name, Side side, double seconds);
    // Prints one line per declared case that has samples; returns how many
    // cases missed a target.
    int print(std::FILE *out) const;

private:
    struct Case
    {
        std::string name;
        Target target;
        std::vector<double> ours;
        std::vector<double> bare;
    };
    Case *find(const std::string &name);

    std::vector<Case> m_cases;
};

// The median of the samples in milliseconds; 0 without samples.
double medianMs(std::vector<double> seconds);

} // namespace warmika::bench
