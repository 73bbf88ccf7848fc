/*
 * Finds the program's name from the path of its own executable, through the Windows API or through
 * /proc, and puts it before messages for standard error. printMessage works the name out anew on
 * each call, so nothing is cached and no set-up call is needed.
 */
#include "hosts/common/program_name.h"

#include <cstdio>

namespace host {

std::string messageLine(const std::string& name, const std::string& message) { return name + ": " + message + "\n"; }

void printMessage(const std::string& message) {
  const std::string line = messageLine(programName(), message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace host

#ifdef _WIN32
#include <windows.h>

namespace host {

std::string programName() {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring name(buf, n);
  // Without a separator, npos + 1 wraps to 0 and nothing is erased.
  name.erase(0, name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.find(L'.'); dot != std::wstring::npos) name.erase(dot);
  if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace host

#else
#include <errno.h>
#include <locale.h>
#include <unistd.h>

#include <climits>
#include <cwchar>
#include <cwctype>

namespace host {

namespace {

// Lower-cases every character of a UTF-8 name but the first.
std::string lowerAfterFirst(const std::string& s) {
  // mbrtowc and towlower follow the thread's locale, so a UTF-8 one is set for the loop; if it
  // can't be made, the current locale serves.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  const locale_t previous = utf8 ? uselocale(utf8) : locale_t{};
  std::string out;
  std::mbstate_t in{}, outState{};
  for (std::size_t i = 0; i < s.size();) {
    wchar_t c;
    const std::size_t n = std::mbrtowc(&c, s.data() + i, s.size() - i, &in);
    // Errors come back as (size_t)-1 or -2, both larger than the bytes left.
    if (n == 0 || n > s.size() - i) {  // not a character: keep the rest as it is
      out.append(s, i);
      break;
    }
    if (i > 0) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    char bytes[MB_LEN_MAX];
    out.append(bytes, std::wcrtomb(bytes, c, &outState));
    i += n;
  }
  // The previous locale goes back first, because a locale still in use must not be freed.
  if (utf8) {
    uselocale(previous);
    freelocale(utf8);
  }
  return out;
}

}  // namespace

std::string programName() {
  std::string path;
  char buf[PATH_MAX];
  // readlink adds no terminating null, so the path is taken by its count.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n > 0) {
    path.assign(buf, static_cast<std::size_t>(n));
  } else {
    path = program_invocation_name;
  }
  std::string name = path.substr(path.rfind('/') + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return lowerAfterFirst(name);
}

}  // namespace host

#endif
