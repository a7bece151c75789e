#pragma once

#include "data/db/live_query.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"

#include <memory>

namespace warmika {

class ProductFilterNotifier;
class SearchTextNotifier;

// Live product list that follows both the catalog tables and the filter: a new
// search text or category re-runs it at once, and a result of the old filter
// still under way is dropped. The filter and the repository must outlive it
// (they are registry entries).
std::unique_ptr<LiveQuery<ProductRepository::ProductList>>
watchFilteredProducts(ProductRepository &products, ProductFilterNotifier &filter);

// Live customer list that follows the shared customer search text.
std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>>
watchFilteredCustomers(CustomerRepository &customers, SearchTextNotifier &search);

// Live receivables (debtors, largest first, and the shop's total) that follow
// the same shared customer search text.
std::unique_ptr<LiveQuery<Receivables>> watchFilteredReceivables(CustomerRepository &customers,
                                                                 SearchTextNotifier &search);

} // namespace warmika
