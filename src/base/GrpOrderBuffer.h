// The draw-order buffer of either build of the front end: one array of orders, linked into
// per-layer lists as they are queued, drawn from layer 0 up and each layer in the order queued.
//
// A full buffer grows by 1000 orders: what this update queued is dropped and the frame is marked
// not to be drawn, so the next update draws with the larger buffer. When the growth fails, what
// was queued stays, nothing more is queued in this update, and the failure is reported once until
// a buffer is made again. The lists live until the next reset and every new array starts with
// them empty, so no link outlives the array it points into.
#pragma once

#include <memory>
#include <new>
#include <span>

#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"

// Order: default-constructible, with `Order* next`.
template <class Order>
class GrpOrderBuffer {
public:
    // A buffer of n orders in place of the old one; 1, or 0 (n < 1, no memory) with the old one and
    // its orders left as they were.
    int Allocate(int n) {
        if (n < 1) return 0;
        // The new array is made before the old one goes, so a failure loses nothing already queued.
        Order* orders = new (std::nothrow) Order[static_cast<size_t>(n)];
        if (!orders) return 0;
        orders_.reset(orders);
        capacity_ = n;
        failureReported_ = false;
        Reset();
        g_grpDrawSkip = 1;
        return 1;
    }
    // The capacity is kept for the next buffer.
    void Free() {
        Reset();
        orders_.reset();
    }
    void Reset() {
        for (Layer& layer : layers_) layer = Layer{nullptr, nullptr};
        count_ = 0;
        growthFailed_ = false;
    }
    // The next order, at the tail of the layer with next cleared, for the caller to fill; null when
    // the layer lies outside 0..556 or no order could be had.
    Order* Append(int layer) {
        if (layer < 0 || layer >= GRP_LAYER_COUNT) return nullptr;
        if (!orders_ || count_ >= capacity_) {
            if (growthFailed_) return nullptr;
            // Without a buffer (before GrpInit, after GrpTerm) one is made at the current capacity.
            const int n = orders_ ? capacity_ + GRP_ORDER_GROWTH : capacity_;
            if (!Allocate(n)) {
                growthFailed_ = true;
                if (!failureReported_) {
                    // Report.txt has always named this failure by this source and line.
                    KezErrorReport("描画オーダーバッファ再確保エラー", "GrpSystem", 116);
                    failureReported_ = true;
                }
                return nullptr;
            }
        }
        Order* order = &orders_[static_cast<size_t>(count_++)];
        order->next = nullptr;
        Layer& list = layers_[layer];
        if (list.tail) {
            list.tail->next = order;
        } else {
            list.head = order;
        }
        list.tail = order;
        return order;
    }

    int Capacity() const { return capacity_; }
    // The first order of a layer; null when it is empty or out of range.
    const Order* Head(int layer) const {
        return layer >= 0 && layer < GRP_LAYER_COUNT ? layers_[layer].head : nullptr;
    }
    // Everything queued since the last reset, in queue order.
    std::span<const Order> Log() const {
        if (!orders_) return {};
        return {orders_.get(), static_cast<size_t>(count_)};
    }

private:
    struct Layer {
        Order* head;
        Order* tail;
    };

    std::unique_ptr<Order[]> orders_;
    int capacity_ = GRP_ORDER_START_CAPACITY;
    int count_ = 0;
    Layer layers_[GRP_LAYER_COUNT] = {};
    bool growthFailed_ = false;     // in this update: stop trying until the next one
    bool failureReported_ = false;  // since the last buffer was made
};
