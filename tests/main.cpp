#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

/// The module keeps state for as long as it is loaded, so each test needs a process of its own. ctest sees to
/// that; this does it for a test program that is started by hand.
class OneProcessEach final : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest& tests) override
    {
        if (tests.test_to_run_count() <= 1)
            return;
        int failures = 0;
        for (int i = 0; i < tests.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *tests.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j)
                if (const testing::TestInfo& test = *suite.GetTestInfo(j); test.should_run())
                    failures += !passesAlone(std::string(suite.name()) + '.' + test.name());
        }
        std::printf("%d of %d tests failed\n", failures, tests.test_to_run_count());
        std::exit(failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }

    static bool passesAlone(const std::string& name)
    {
        const std::string filter = "--gtest_filter=" + name;
        if (fork() == 0)
            _exit(execl("/proc/self/exe", name.c_str(), filter.c_str(), "--gtest_brief", nullptr));
        int status = 0;
        const bool passed = wait(&status) > 0 && status == 0;
        std::printf("%s %s\n", passed ? "passed" : "FAILED", name.c_str());
        std::fflush(stdout);
        return passed;
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // The games that the tests start keep a signal ignored that they were started ignoring, so the tests
    // start them answering those that end a game, wherever the tests themselves were started: in the
    // background of a shell, say, which ignores interrupts there.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
    testing::UnitTest::GetInstance()->listeners().Append(new OneProcessEach);
    return RUN_ALL_TESTS();
}
