// Measures how the system turns UTF-16 into the ANSI code page, as its profile functions do for a UTF-16
// initialisation file: every BMP character but the surrogates, one at a time, through WideCharToMultiByte
// with the ANSI code page and no flags (best fit allowed); then the same characters through
// GetPrivateProfileStringA on a UTF-16 file, to show the profile functions convert the same way.
//
//   i686-w64-mingw32-g++ -O2 -static -o bestfit_1252.exe bestfit_1252.cpp && wine bestfit_1252.exe > table
//
// Output: "# acp N", then one line "XXXX YY" (code point, byte, hex) for every character that converts to
// something other than the default character, then "# profile-mismatches N".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Convert(wchar_t c, char& out) {
  char buffer[8] = {};
  BOOL used_default = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, buffer, sizeof(buffer), nullptr, &used_default);
  if (n != 1 || used_default) return false;
  out = buffer[0];
  return true;
}

// Characters a value cannot hold in an initialisation file: line ends, the terminator, and blanks and quotes
// that the reader trims at a value's ends are kept out of the file's values.
bool Storable(unsigned c) {
  return c != 0 && c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '"' && c != '\'' && c != ';' &&
         c != '[' && c != '=' && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFEFF && c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

int main() {
  std::printf("# acp %u\n", GetACP());
  std::vector<int> converted(0x10000, -1);
  for (unsigned c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char out = 0;
    if (Convert(static_cast<wchar_t>(c), out)) {
      converted[c] = static_cast<unsigned char>(out);
      std::printf("%04X %02X\n", c, static_cast<unsigned char>(out));
    }
  }

  // One key per block of 256 characters, each character between two 'x' so that nothing is trimmed.
  char temp_dir[MAX_PATH];
  GetTempPathA(MAX_PATH, temp_dir);
  std::string path = std::string(temp_dir) + "bestfit_measure.ini";
  std::wstring file = L"\xFEFF[S]\r\n";
  std::vector<std::vector<unsigned>> blocks(256);
  for (unsigned block = 0; block < 256; ++block) {
    file += L"K" + std::to_wstring(block) + L"=";
    for (unsigned low = 0; low < 256; ++low) {
      unsigned c = block * 256 + low;
      if (!Storable(c)) continue;
      blocks[block].push_back(c);
      file += L'x';
      file += static_cast<wchar_t>(c);
    }
    file += L"x\r\n";
  }
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(h, file.data(), static_cast<DWORD>(file.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(h);

  int mismatches = 0;
  std::vector<char> value(4096);
  for (unsigned block = 0; block < 256; ++block) {
    std::string key = "K" + std::to_string(block);
    DWORD n = GetPrivateProfileStringA("S", key.c_str(), "", value.data(), static_cast<DWORD>(value.size()),
                                       path.c_str());
    const std::vector<unsigned>& chars = blocks[block];
    for (size_t i = 0; i < chars.size(); ++i) {
      size_t at = 2 * i + 1;
      int got = at < n ? static_cast<unsigned char>(value[at]) : -2;
      int want = converted[chars[i]] >= 0 ? converted[chars[i]] : '?';
      if (got != want) {
        ++mismatches;
        std::printf("# profile %04X gives %02X, the conversion %02X\n", chars[i], got & 0xFF, want);
      }
    }
  }
  DeleteFileA(path.c_str());
  std::printf("# profile-mismatches %d\n", mismatches);
  return 0;
}
