/*
 * Ties live database lists to the filter or search text that narrows them. Each function opens the
 * list with the filter's present state, then gives it a new reader whenever the filter signals a
 * change. The caller owns the returned list.
 */
#include "data/providers/filtered_lists.h"

#include "data/providers/product_filter_notifier.h"
#include "data/providers/search_text_notifier.h"

namespace warmika {

std::unique_ptr<LiveQuery<ProductRepository::ProductList>>
watchFilteredProducts(ProductRepository &products, ProductFilterNotifier &filter)
{
    auto list = products.watchProducts(filter.categoryId(), filter.activeSearch());
    // Ownership moves to the caller on return, but the object stays at the same address, so the
    // lambda can hold this plain pointer.
    LiveQuery<ProductRepository::ProductList> *raw = list.get();
    // The list is the context: the connection ends with it.
    QObject::connect(&filter, &ProductFilterNotifier::changed, raw, [raw, &filter] {
        // The filter is read when the signal arrives, so category and text are both the current
        // ones.
        raw->setReader(
            ProductRepository::productListReader(filter.categoryId(), filter.activeSearch()));
    });
    return list;
}

std::unique_ptr<LiveQuery<CustomerRepository::CustomerList>>
watchFilteredCustomers(CustomerRepository &customers, SearchTextNotifier &search)
{
    auto list = customers.watchCustomers(search.activeSearch());
    LiveQuery<CustomerRepository::CustomerList> *raw = list.get();
    // With the list as context, destroying it also stops this lambda from being called with a dead
    // pointer.
    QObject::connect(&search, &SearchTextNotifier::changed, raw, [raw, &search] {
        raw->setReader(CustomerRepository::customerListReader(search.activeSearch()));
    });
    return list;
}

std::unique_ptr<LiveQuery<Receivables>> watchFilteredReceivables(CustomerRepository &customers,
                                                                 SearchTextNotifier &search)
{
    auto list = customers.watchReceivables(search.activeSearch());
    LiveQuery<Receivables> *raw = list.get();
    // Every list has its own connection, so one search text can drive this list and a customer
    // list together.
    QObject::connect(&search, &SearchTextNotifier::changed, raw, [raw, &search] {
        raw->setReader(CustomerRepository::receivablesReader(search.activeSearch()));
    });
    return list;
}

} // namespace warmika
