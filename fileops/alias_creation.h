// CreateWithAlias: a new long name made so that the system gives it a chosen alias number,
// by filling the lower free numbers of its alias stem with placeholders first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct FileContext;

// The most placeholders one creation makes. The placeholder names take the first digit of
// their counter, so there are never more than ten different ones, and an alias of one digit
// never needs more than eight.
inline constexpr int kMaxPlaceholders = 10;

enum class PlaceholderKind {
    File,      // a copy of the settings file, removed with DeleteFile
    Directory, // made with CreateDirectory, removed with RemoveDirectory
};

struct AliasScheme {
    std::function<std::string(int number)> candidate;    // the short path of alias number k
    std::function<std::string(int counter)> placeholder; // empty when none can be made
    PlaceholderKind kind = PlaceholderKind::File;
    std::function<void()> create; // the real creation
};

// Creates the new name (wanted >= 2) after the placeholders that make the system give it
// alias number wanted, and removes every placeholder it made. A placeholder name that
// already exists is left alone and not used; when the placeholders cannot bring the wanted
// alias within the bound, the real creation still follows and its caller's check finds the
// alias it got.
void CreateWithAlias(FileContext& program, int wanted, const AliasScheme& scheme);

// The alias number of a short name part: the digit after a "~" that ends the name part
// (PROJEC~2 gives 2); 1 for a name without one, for a number of two digits (ABCDE~10), and
// for a "~" followed by anything but one digit. A wrong guess costs nothing: the alias a new
// name gets is checked after it is made.
int AliasNumber(std::string_view namePart);
// namePart with the digit after its "~" replaced by the first digit of number.
std::string WithAliasNumber(std::string_view namePart, int number);
// longName with its ninth character replaced by the first digit of counter; empty when it has
// no ninth character or the replacement would give longName itself, since a placeholder under
// the real name would be removed with it.
std::string PlaceholderName(std::string_view longName, int counter);
// True when a 32-bit search finds path; the search is closed.
bool FoundByFindFirstFile(FileContext& program, const std::string& path);
