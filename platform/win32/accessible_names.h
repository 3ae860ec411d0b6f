// Names for screen readers on the Windows dialog. A screen reader names an edit box
// by the static text before it in z-order; here the labels come after their boxes
// and the large boxes have none, so each box is given its name through the
// accessibility annotation of its window handle.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <oleacc.h>

#include <cstddef>
#include <iterator>

#include "resources/accessible_names.h"

namespace tessarine {

inline constexpr std::size_t AccessibleBoxCount = std::size(AccessibleBoxNames);

// Annotates each box of AccessibleBoxNames in the dialog with its name (PROPID_ACC_NAME
// on the box's client object); results[i] is what the call for box i answered. A
// failed call leaves the other boxes named.
void AnnotateAccessibleNames(HWND dialog, IAccPropServices& services, HRESULT (&results)[AccessibleBoxCount]);

// Once the dialog's controls exist (WM_INITDIALOG): the platform's annotation
// service names the boxes. Without the service the dialog runs on unnamed.
void GiveAccessibleNames(HWND dialog);

// As the dialog goes (WM_DESTROY): the annotations are cleared and the service let go.
void ClearAccessibleNames(HWND dialog);

}  // namespace tessarine
