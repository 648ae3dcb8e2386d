// The notification service in this process, where its lifetime can be
// ended while a download is still on its way to the extension's thread.

#include "extension/NotificationService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHttpServer.h"

namespace {

using alertwing::NotificationService;

class NotificationServiceTest : public testsupport::AppTest {
protected:
    // Waits (in real time) until the client has no transfer left and then
    // a little more, as the worker hands a completion to the main queue just
    // after it stops counting the transfer.
    static bool transfersDone() {
        for (int i = 0; i < 1000; ++i) {
            if (net::HttpClient::shared().activeCount() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    notifications::NotificationRequest requestFor(const std::string& image) {
        notifications::NotificationRequest request;
        request.content = notifications::NotificationContent::fromRemotePayload(
            {{"aps", {{"alert", {{"title", "New look"}}}}}, {"fcm_options", {{"image", image}}}});
        return request;
    }
    testsupport::TestHttpServer server_;
};

TEST_F(NotificationServiceTest, ADownloadDeliversOnceWithItsAttachment) {
    server_.setFile("photo.jpg", std::string(2048, 'p'));
    std::vector<notifications::NotificationContent> delivered;
    NotificationService service;
    service.didReceiveNotificationRequest(requestFor(server_.url("/files/photo.jpg")),
                                          [&](const auto& content) { delivered.push_back(content); });
    ASSERT_TRUE(transfersDone());
    loop().drain();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].attachments.size(), 1u);
    EXPECT_EQ(service.bestAttemptContent.attachments.size(), 1u);
    service.serviceExtensionTimeWillExpire();
    EXPECT_EQ(delivered.size(), 1u) << "the time-out after a delivery delivers nothing";
}

TEST_F(NotificationServiceTest, ACompletionQueuedAfterTheServiceIsGoneIsDropped) {
    server_.setFile("photo.jpg", std::string(2048, 'p'));
    int deliveries = 0;
    {
        auto service = std::make_unique<NotificationService>();
        service->didReceiveNotificationRequest(requestFor(server_.url("/files/photo.jpg")),
                                               [&](const auto&) { ++deliveries; });
        ASSERT_TRUE(transfersDone());
        // The completion now waits on the main queue; the system ends the
        // extension before it runs.
    }
    loop().drain();
    EXPECT_EQ(deliveries, 0);
}

}  // namespace
