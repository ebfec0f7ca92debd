/*
 * Finds rows by number and switches between them through mNext.
 */
#include "game/StateTable.h"

std::size_t StateTable::SetState(std::int32_t id)
{
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].mId == id)
        {
            mNext = &mEntries[i];
            return i;
        }
    }
    return mEntries.size();
}

void StateTable::Update(float dt)
{
    if (mOwner == nullptr)
        return;
    if (mCurrent != nullptr && mCurrent->mUpdate)
        mCurrent->mUpdate(dt);
    if (mCurrent == mNext)
        return;
    if (mCurrent != nullptr && mCurrent->mExit)
        mCurrent->mExit();
    // mNext is read after the exit, so a SetState made in mExit still redirects the change.
    mCurrent = mNext;
    if (mCurrent != nullptr && mCurrent->mEnter)
        mCurrent->mEnter();
}
