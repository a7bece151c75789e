#pragma once

namespace warmika::Responsive {

// The one width breakpoint: 600 logical pixels and more is the wide layout.
inline constexpr int kTabletMinWidth = 600;

constexpr bool isTablet(int contentWidth)
{
    return contentWidth >= kTabletMinWidth;
}

} // namespace warmika::Responsive
