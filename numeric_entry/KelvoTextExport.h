#pragma once

#include <QtCore/qglobal.h>

// Only what hosts use leaves the library; everything else is built with
// hidden visibility.
#if defined(KELVOTEXT_BUILDING)
#define KELVOTEXT_EXPORT Q_DECL_EXPORT
#else
#define KELVOTEXT_EXPORT Q_DECL_IMPORT
#endif
