// What each part of another process's address space is, as the system sees it, so that scripts/measure-idle
// can say whose memory the pages no file backs are (Linux tells which pages those are, not whose).
//
//   memory-map.exe NAME
//
// NAME is the executable's file name (its first process of that name in the prefix).
// One line per committed region: "BASE SIZE OWNER", hexadecimal, where OWNER is image:NAME, mapped:NAME,
// stack:THREAD (a thread's stack, its guard pages included), heap:N or heap (a heap's segment) or private
// (any other private memory: a heap's large blocks, the system's per-thread blocks, bitmaps' pixels).
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Fields of the 32- or 64-bit TEB and PEB past what winternl.h declares.
constexpr size_t kTebStackLimit = sizeof(void*) * 2;  // NT_TIB: ExceptionList, StackBase, StackLimit
constexpr size_t kPebNumberOfHeaps = sizeof(void*) == 4 ? 0x88 : 0xE8;
constexpr size_t kPebProcessHeaps = sizeof(void*) == 4 ? 0x90 : 0xF0;

// What NtQueryInformationThread gives for its class 0 (ThreadBasicInformation), which winternl.h leaves out.
struct ThreadBasic {
  LONG exit_status;
  void* teb;
  void* client[2];
  ULONG_PTR affinity;
  LONG priority;
  LONG base_priority;
};

template <typename T>
bool Read(HANDLE process, uintptr_t address, T* value) {
  SIZE_T got = 0;
  return ReadProcessMemory(process, reinterpret_cast<const void*>(address), value, sizeof(T), &got) &&
         got == sizeof(T);
}

uintptr_t AllocationBase(HANDLE process, uintptr_t address) {
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQueryEx(process, reinterpret_cast<const void*>(address), &info, sizeof(info))) return 0;
  return reinterpret_cast<uintptr_t>(info.AllocationBase);
}

// Owner names of allocations known by their base: the threads' stacks and the heaps' first segments.
std::map<uintptr_t, std::string> KnownAllocations(HANDLE process, DWORD pid) {
  std::map<uintptr_t, std::string> known;
  HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = threads != INVALID_HANDLE_VALUE && Thread32First(threads, &entry); more;
       more = Thread32Next(threads, &entry)) {
    if (entry.th32OwnerProcessID != pid) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    ThreadBasic basic{};
    uintptr_t limit = 0;
    if (NtQueryInformationThread(thread, static_cast<THREADINFOCLASS>(0), &basic, sizeof(basic), nullptr) ==
            0 &&
        Read(process, reinterpret_cast<uintptr_t>(basic.teb) + kTebStackLimit, &limit) && limit) {
      if (uintptr_t base = AllocationBase(process, limit)) {
        known[base] = "stack:" + std::to_string(entry.th32ThreadID);
      }
    }
    CloseHandle(thread);
  }
  if (threads != INVALID_HANDLE_VALUE) CloseHandle(threads);

  PROCESS_BASIC_INFORMATION basic{};
  ULONG heaps = 0;
  uintptr_t list = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) == 0) {
    auto peb = reinterpret_cast<uintptr_t>(basic.PebBaseAddress);
    if (Read(process, peb + kPebNumberOfHeaps, &heaps) && Read(process, peb + kPebProcessHeaps, &list)) {
      for (ULONG i = 0; i < heaps && i < 64; ++i) {
        uintptr_t heap = 0;
        if (Read(process, list + i * sizeof(void*), &heap) && heap) {
          if (uintptr_t base = AllocationBase(process, heap))
            known.emplace(base, "heap:" + std::to_string(i));
        }
      }
    }
  }
  return known;
}

// Wine keeps no list of its heaps in the PEB; each heap's segments start with the segment signature
// 0xffeeffee, as Windows' do.
bool HeapSegment(HANDLE process, uintptr_t base) {
  DWORD header[4] = {};
  return Read(process, base, &header) && header[2] == 0xFFEEFFEE;
}

std::string FileName(HANDLE process, uintptr_t address) {
  char path[MAX_PATH] = {};
  if (!GetMappedFileNameA(process, reinterpret_cast<void*>(address), path, sizeof(path))) return "?";
  std::string name = path;
  size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

DWORD ProcessNamed(const char* name) {
  HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (processes == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  DWORD pid = 0;
  for (BOOL more = Process32First(processes, &entry); more && !pid; more = Process32Next(processes, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name) == 0) pid = entry.th32ProcessID;
  }
  CloseHandle(processes);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: memory-map NAME\n");
    return 2;
  }
  const DWORD pid = ProcessNamed(argv[1]);
  HANDLE process = pid ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
  if (!process) {
    std::fprintf(stderr, "memory-map: no process %s to open\n", argv[1]);
    return 1;
  }
  const std::map<uintptr_t, std::string> known = KnownAllocations(process, pid);
  MEMORY_BASIC_INFORMATION info{};
  for (uintptr_t at = 0; VirtualQueryEx(process, reinterpret_cast<const void*>(at), &info, sizeof(info));) {
    auto base = reinterpret_cast<uintptr_t>(info.BaseAddress);
    if (info.State == MEM_COMMIT) {
      std::string owner = "private";
      if (info.Type == MEM_IMAGE) {
        owner = "image:" + FileName(process, base);
      } else if (info.Type == MEM_MAPPED) {
        owner = "mapped:" + FileName(process, base);
      } else if (auto found = known.find(reinterpret_cast<uintptr_t>(info.AllocationBase));
                 found != known.end()) {
        owner = found->second;
      } else if (HeapSegment(process, reinterpret_cast<uintptr_t>(info.AllocationBase))) {
        owner = "heap";
      }
      std::printf("%llx %llx %s\n", static_cast<unsigned long long>(base),
                  static_cast<unsigned long long>(info.RegionSize), owner.c_str());
    }
    uintptr_t next = base + info.RegionSize;
    if (next <= at) break;
    at = next;
  }
  CloseHandle(process);
  return 0;
}
