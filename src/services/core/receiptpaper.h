#pragma once

namespace services {

// The width in millimetres of the receipt paper chosen in the print
// settings (cy_print.pp_dyfs: 0 "58mm", 1 "80mm").
int receiptPaperWidthMm();

}  // namespace services
