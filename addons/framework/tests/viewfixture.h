#pragma once
// A fixture for the tests of one view: an application of the test's own, the view the
// test's SetUp makes, and the memory-API object of the shipped definitions that attach()
// puts it on.
#include "console/api/terlaimemapi.h"
#include "utilities/tests/withapplication.h"

#include <memory>

template <class View>
class ViewFixture : public WithApplication {
protected:
    void TearDown() override
    {
        view.reset();
        if (api)
            api->Release();
    }
    void attach()
    {
        api = new TerlaIMemAPI();
        ASSERT_EQ(view->SetContext(api), 0);
    }

    std::unique_ptr<View> view;
    TerlaIMemAPI* api = nullptr;
};
