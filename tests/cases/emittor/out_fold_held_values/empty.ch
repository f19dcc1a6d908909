no change here
