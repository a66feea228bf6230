*( nothing runs this file )
RETURN
