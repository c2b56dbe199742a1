#pragma once

namespace tillora {

// Whether a cashier's discount goes beyond the allowed percentage of the subtotal. A limit of
// 100 or more allows anything; a discount that is not a positive number never exceeds. Half a
// cent of slack lets a discount equal to the limit after rounding to cents pass (10 % of 333 is
// 33.30). A subtotal that is not a positive number allows no discount at all.
bool exceedsDiscountLimit(double subtotal, double discount, double limitPercent);

} // namespace tillora
