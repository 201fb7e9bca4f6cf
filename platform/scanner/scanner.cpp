// The scanner interface; its signals are generated from the header.
#include "platform/scanner/scanner.h"
