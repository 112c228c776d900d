/*
 * Supplies the launcher's title text, build number included, as one shared constant.
 */
#pragma once

namespace velkrin {

inline constexpr const char *kApplicationTitle = "Launcher Velkrin Build 2215";

} // namespace velkrin
