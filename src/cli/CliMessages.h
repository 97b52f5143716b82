#pragma once

// The command line's own texts, printed after "corvane-cli: " on standard error (the
// difference count goes to standard output). The system's messages come through CliDialogs.
namespace CliMessages {

constexpr const char *NoSetup = "there is no setup with ID %1";
constexpr const char *NotListed = "the setups cannot be listed";
constexpr const char *NotStored = "the setup was not stored";
constexpr const char *NotBuilt = "the %1 image of setup %2 was not built"; // %1: MainImage or ExtImage
constexpr const char *NotImported = "the %1 image was not imported; setup %2 is unchanged";
constexpr const char *MainImage = "main";
constexpr const char *ExtImage = "extended";
constexpr const char *DifferenceCount = "Differences: %1";

} // namespace CliMessages
