/*
 * Runs nm over the object files and over the running executable, then joins the two symbol lists
 * by name. The objects tell which globals must be listed and how large they are; the executable
 * tells where each one lies. One anchor with a known run-time address turns nm's values into
 * addresses that can be compared with the block pointers. Mismatches in both directions are
 * gathered, so one failure reports them together.
 */
#include "state_symbols.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <vector>

namespace {

struct Symbol {
  uintptr_t value;
  uintptr_t size;
  std::string name;
};

// Writable data of any kind: initialised, zero-filled, small, weak or unique
// objects. Read-only data (r, R) and code are not state.
bool isWritableData(char type) {
  return strchr("bBdDgGsSvVu", type) != nullptr;
}

// Defined writable data symbols with a size, as "nm -S -C" lists them.
bool readSymbols(const std::string &files, std::vector<Symbol> *symbols, std::string *error) {
  std::string command = "nm -S -C --defined-only";
  std::string file;
  // The appended ';' ends the last name, so the loop needs no extra step after it; empty names are
  // dropped.
  for (char c : files + ";") {
    if (c != ';' && c != '\n') {
      file += c;
    } else if (!file.empty()) {
      command += " '" + file + "'";
      file.clear();
    }
  }
  // Merging the error stream puts nm's own messages into output, which the failure text quotes.
  command += " 2>&1";
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) {
    *error = "could not run: " + command;
    return false;
  }
  char line[4096];
  std::string output;
  while (fgets(line, sizeof line, pipe)) {
    output += line;
    unsigned long value = 0, size = 0;
    char type = 0;
    int nameStart = 0;
    // sscanf does not count %n, so 3 is a full match. The name is taken from nameStart to the
    // line's end because demangled names can contain spaces.
    if (sscanf(line, "%lx %lx %c %n", &value, &size, &type, &nameStart) < 3 || nameStart == 0)
      continue;
    if (!isWritableData(type)) continue;
    std::string name = line + nameStart;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    // Reserved names belong to the compiler and its sanitizers (such as
    // AddressSanitizer's one-byte __odr_asan.NAME markers), never to our code.
    if (name.compare(0, 2, "__") == 0) continue;
    symbols->push_back({(uintptr_t)value, (uintptr_t)size, name});
  }
  if (pclose(pipe) != 0) {
    *error = command + " failed:\n" + output;
    return false;
  }
  return true;
}

}  // namespace

::testing::AssertionResult TEST_stateListMatchesSymbols(const std::string &objects,
                                                        const TGL_StateBlock *blocks, uint8_t count,
                                                        const std::set<std::string> &allowed,
                                                        const char *anchorName,
                                                        const void *anchorAddress) {
  std::vector<Symbol> fromObjects, fromProgram;
  std::string error;
  // The path of this executable (nm would read /proc/self/exe as itself).
  char self[4096];
  // readlink adds no terminating NUL, hence the byte kept free here and the assignment below.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return ::testing::AssertionFailure() << "cannot find this executable";
  self[length] = 0;
  if (!readSymbols(objects, &fromObjects, &error) || !readSymbols(self, &fromProgram, &error))
    return ::testing::AssertionFailure() << error;

  // Run-time addresses of this program's symbols, by name.
  std::multimap<std::string, Symbol> program;
  for (const Symbol &s : fromProgram) program.insert({s.name, s});
  auto anchor = program.find(anchorName);
  // A name found twice would leave it open which value belongs to anchorAddress.
  if (anchor == program.end() || program.count(anchorName) != 1)
    return ::testing::AssertionFailure()
           << "the anchor " << anchorName << " is not one symbol of the program";
  // The load offset shared by the program's globals: nm value 0x4010 at run-time address
  // 0x555555558010 gives 0x555555554000.
  uintptr_t bias = (uintptr_t)anchorAddress - anchor->second.value;

  std::ostringstream faults;
  std::vector<bool> blockMatched(count, false);
  for (const Symbol &s : fromObjects) {
    if (allowed.count(s.name)) continue;
    bool listed = false;
    // Statics of different source files can share a name, so each candidate address is tried.
    auto range = program.equal_range(s.name);
    for (auto it = range.first; it != range.second; ++it) {
      for (uint8_t i = 0; i < count; i++) {
        if ((uintptr_t)blocks[i].data == it->second.value + bias && blocks[i].size == s.size) {
          listed = true;
          blockMatched[i] = true;
        }
      }
    }
    if (!listed)
      faults << "global " << s.name << " (" << s.size << " bytes) is not a block of the list\n";
  }
  for (uint8_t i = 0; i < count; i++)
    if (!blockMatched[i])
      faults << "block " << int(i) << " (" << blocks[i].size
             << " bytes) is no global of the objects, or not the whole of one\n";
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str();
}
