// The Win32 backend passes the toolkit conformance suite under the system's
// own controls (on Wine's null display driver in the Linux build).

#include "win32_backend.h"

namespace quorvel::ui::conformance {
namespace {

INSTANTIATE_TEST_SUITE_P(Win32, ToolkitConformance,
                         ::testing::Values(BackendCase{"win32", [] { return std::make_unique<Win32Backend>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::ui::conformance
