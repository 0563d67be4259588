// The kit's core services: tracked memory, recursive locks, the log, and the character-set aware
// string operations. The archive reader and the kit's file layer build on these; nothing here needs SDL.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Memory -------------------------------------------------------------------------------------------
// A block from the kit's tracked heap; none when memory is exhausted. The module name and line are kept
// with the block for diagnostics.
void* AllocateKitMemory(std::size_t size, const char* module, int line);
// Returns a block; none is accepted. Always 0.
int FreeKitMemory(void* block);
// Blocks currently handed out (leak checks in tests).
long KitMemoryBlockCount();
// Test seam: after this many further successful allocations every allocation fails; -1 turns it off.
void KitMemoryFailAfter(long allocations);

// ---- Locks --------------------------------------------------------------------------------------------
// A recursive lock that records its owner for diagnostics; callers hold it only by address.
struct KitLock;

// Makes a lock and stores it in *lock: 0, or -1 (and none stored) when memory is exhausted.
int InitKitLock(KitLock** lock);
// Releases the lock made by InitKitLock and empties *lock; none is accepted. 0.
int DeleteKitLock(KitLock** lock);
// Waits until the lock is free or already held by this thread (it may enter again), then records the
// caller as its owner. 0.
int EnterKitLock(KitLock* lock, const char* module, int line);
int LeaveKitLock(KitLock* lock); // 0
// Who holds the lock, as EnterKitLock recorded it: "" and 0 while nobody does.
const char* KitLockOwnerModule(const KitLock* lock);
int KitLockOwnerLine(const KitLock* lock);

// ---- Log ----------------------------------------------------------------------------------------------
// Appends the text to the kit's log file while the log is enabled. 0 when written or skipped, -1 when
// the file could not be written.
int WriteKitLog(const char* text);
void SetKitLogEnabled(int enabled); // off until the kit turns it on
int GetKitLogEnabled();
void SetKitLogFilePath(const char* path); // "Log.txt" in the current directory by default
// Sees every text handed to WriteKitLog, whether the log file is on or not (tests, diagnostics).
using KitLogObserver = void (*)(const char* text, void* user);
void SetKitLogObserver(KitLogObserver observer, void* user);
// A one-line message a player must see (no display, no font): "<program name>: <text>" and a line end,
// written to the log like any text and to stderr whether the log file is on or not. 0.
int WriteKitNotice(const char* text);
// The name notices start with, handed in by the program; none set: the text alone.
void SetKitProgramName(const char* name);
// As WriteKitNotice, but only the first time for a key (a file's name and what was asked of it): a file
// that cannot serve is asked for again and again, at every change of music or every open under a damaged
// archive, and is named once. 1 when the notice was written, 0 when the key had been named before.
int WriteKitNoticeOnce(const char* key, const char* text);
// Forgets which keys were named: a new start of the kit names its files afresh.
void ForgetKitNoticeKeys();

// ---- Character set and strings ------------------------------------------------------------------------
// Character-set codes: 0 and 1 take 0x81-0x9F and 0xE0-0xFC as lead bytes, 2 (949), 3 (950) and 4 (936)
// every byte from 0x80.
int GetKitCharSet();                             // 0 before the kit sets it
void SetKitCharSet(int code);                    // kit start-up
int KitCharSetFromCodePage(unsigned codePage);   // 932 -> 1, 949 -> 2, 950 -> 3, 936 -> 4, others -> 1
int KnownCharSetFromCodePage(unsigned codePage); // the same, but others -> 0

int IsLeadByte(unsigned char byte, int charSetCode); // 1 or 0
// 0 single-byte character at the position, 1 first byte of a double-byte one, 2 its second byte,
// -1 when the string ends before the position.
int ClassifyBytePosition(const char* text, int position, int charSetCode);
// The first single-byte character equal to the byte, double-byte characters stepped over by the kit's
// character set; none for an empty string or when it does not occur.
const char* FindSingleByteChar(const char* text, int byte);
void UpperCaseString(char* text);                // a-z to A-Z, double-byte characters kept
int StringsDiffer(const char* a, const char* b); // 0 equal, else 1
int LeadingBytesDiffer(const void* a, const void* b, std::size_t count); // 0 equal, else 1
char* CopyString(char* destination, const char* source);
void* FillBytes(void* destination, int value, std::size_t count);
void* CopyBytes(void* destination, const void* source, std::size_t count); // no overlap

// Wildcard names as a folder search takes them: '*' any run of characters (none included), '?' exactly
// one character, every other character itself; the pattern "*.*" alone names every entry, with an
// extension or not. 0 when `name` matches `pattern`, -1 when not. Bytes are compared as given, so
// callers upper-case both sides for a match without regard to case. `charSetCode` picks the lead bytes
// of double-byte characters (0..4), which count as one character; a negative code takes single bytes.
int MatchWildcardBytes(const char* name, const char* pattern, int charSetCode);

// Code page 932 bytes (the game's text and names) to UTF-8 for a font or a terminal: a cut trailing lead
// byte is dropped, invalid bytes become '?'. Always terminates; returns the length written.
std::size_t ConvertCp932ToUtf8(const char* text, char* out, std::size_t capacity);

// Copies at most capacity - 1 bytes and always terminates; the length copied, or -1 when the source
// did not fit (the destination then holds the cut text).
int CopyStringBounded(char* destination, std::size_t capacity, const char* source);

// ---- Plain files --------------------------------------------------------------------------------------
// Plain files currently open through PlainFileOpen (the kit's test seam counts them).
int PlainFileOpenCount();
