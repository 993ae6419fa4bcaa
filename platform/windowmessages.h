/*
 * Supplies the types and numbers in which callers and the window table speak about windows:
 * messages and their arguments, window-long indexes, style bits and ancestor flags. The values are
 * those of the Windows API, so code written against it keeps its meaning.
 */
#pragma once
// Window messages, styles and window-long indexes that the window table emulates.
#include "platform/windowtypes.h"

using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIGETACTIVE = 0x0229;

// Low word of WM_ACTIVATE's wParam.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Answers to WM_MOUSEACTIVATE.
constexpr LRESULT MA_ACTIVATE = 1;
// Hit-test code of a click in a client area.
constexpr LPARAM HTCLIENT = 1;

// These pick the entry field that the window-long functions read or replace; another index reads
// as 0 and changes nothing.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_EX_MDICHILD = 0x00000040u;

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;

constexpr WORD LoWord(uintptr_t value) { return WORD(value & 0xFFFF); }
// The words are widened to DWORD first: a WORD would be promoted to signed int, which a high word
// from 0x8000 up overflows when shifted.
constexpr LPARAM MakeLParam(WORD low, WORD high) { return LPARAM(DWORD(low) | DWORD(high) << 16); }
